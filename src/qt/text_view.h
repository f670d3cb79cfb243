// An entry's text as the conversion reads it: the same UTF-16 code units, without a copy.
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
