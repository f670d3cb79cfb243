// A Qt plugin that any Qt program loads, unchanged, when QT_QPA_GENERIC_PLUGINS=firstframe:
// once the first frame is painted it prints the time and the peak memory, and ends the program.
#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h before it.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// The most memory the process has had resident, in KiB.
long PeakResidentKib() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

class FirstFrameProbe final : public QObject {
public:
    FirstFrameProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Widgets paint one after another and the window is flushed to the screen after the
            // last of them, all before the event loop turns again.
            QTimer::singleShot(0, this, &FirstFrameProbe::Report);
        }
        return false;
    }

private:
    void Report() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first_frame_epoch_us=%lld peak_rss_kib=%ld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                    PeakResidentKib());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool seen_ = false;
};

}  // namespace

class FirstFramePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame_probe.json")

public:
    QObject* create(const QString&, const QString&) override { return new FirstFrameProbe; }
};

#include "first_frame_probe.moc"
