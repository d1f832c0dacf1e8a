#include "FuzzSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {
namespace {

QString& replayingFile() {
    static QString file;
    return file;
}

// Warnings a reader writes about a bad input are what the fuzzer feeds it: not worth a line each.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

// A text as a message can show it: control characters as \xNN.
QString printableDetail(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\n')
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

int appArgc = 1;
char appName[] = "fuzz";
char* appArgv[] = {appName, nullptr};

} // namespace

QString text(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString out;
        out.reserve(qsizetype((size - 2) / 2));
        for (size_t i = 2; i + 1 < size; i += 2)
            out.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
        return out;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QStringList lines(const QString& text, int max) {
    QStringList out = text.split(QLatin1Char('\n'));
    for (QString& line : out)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (max > 0 && out.size() > max) {
        const QStringList rest = out.mid(max - 1);
        out = out.mid(0, max - 1);
        out.append(rest.join(QLatin1Char('\n')));
    }
    return out;
}

void fail(const char* property, const QString& detail) {
    std::fprintf(stderr, "\n== Property failed: %s\n", property);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", printableDetail(detail).toUtf8().constData());
    if (!replayingFile().isEmpty())
        std::fprintf(stderr, "== Input: %s\n", qPrintable(replayingFile()));
    std::fflush(stderr);
    std::abort();
}

void setReplaying(const QString& file) {
    replayingFile() = file;
}

void needCore() {
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    static QCoreApplication app(appArgc, appArgv);
}

void needGui() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            fail("a GUI application, but a core one was made first");
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    static QApplication app(appArgc, appArgv);
}

QString scratchFolder() {
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            fail("a scratch folder", made->errorString());
        return made;
    }();
    return folder->path();
}

} // namespace fuzz
