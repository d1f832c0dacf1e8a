// A style the install test loads into the installed program (QT_STYLE_OVERRIDE=installprobe) to
// see its windows without changing it: it draws as Fusion does, and when the log-on window shows,
// prints its title, the hospital it names and its message, and ends the program.

#include <QEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class InstallProbeStyle final : public QProxyStyle {
public:
    InstallProbeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->isWindow())
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && event->type() == QEvent::Show) {
            std::printf("WINDOW %s\n", window->metaObject()->className());
            if (qstrcmp(window->metaObject()->className(), "suite::LogOnDialog") == 0) {
                const auto* folder = window->findChild<QLabel*>(QStringLiteral("lblDataFolder"));
                const auto* message = window->findChild<QLabel*>(QStringLiteral("lblMessage"));
                std::printf("LOGON %s\nFOLDER %s\nMESSAGE %s\n", qPrintable(window->windowTitle()),
                            folder ? qPrintable(folder->toolTip()) : "",
                            message && !message->isHidden() ? qPrintable(message->text()) : "");
                std::fflush(stdout);
                ::_exit(0);
            }
            std::fflush(stdout);
        }
        return QProxyStyle::eventFilter(watched, event);
    }
};

class InstallProbePlugin final : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "installprobe.json")
public:
    QStyle* create(const QString& key) override {
        return key.compare(QLatin1String("installprobe"), Qt::CaseInsensitive) == 0
                   ? new InstallProbeStyle
                   : nullptr;
    }
};

} // namespace

#include "InstallProbe.moc"
