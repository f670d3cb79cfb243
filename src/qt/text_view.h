// Texts between the core and Qt: an entry's as the conversion reads it, without a copy, and the
// form's own (UTF-8 in the core) as Qt shows them.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string_view>

// The view lives only as long as the QString it looks at.
inline std::u16string_view TextView(const QString& text) {
    const QStringView view(text);
    return {view.utf16(), static_cast<std::size_t>(view.size())};
}

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
