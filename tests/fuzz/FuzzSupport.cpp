/*
 * Holds the shared state behind every target's judging. run wraps one judge call and compares the
 * counter that check raises before and after it, so an input counts as judged once any check ran.
 * fail prints the property, the replayed file and the counts, then aborts; require and needGui
 * fail through it. The Qt application and the scratch folder are statics made on first call and
 * kept until the process ends.
 */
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

// The properties checked so far, the inputs run and those of them that reached a property.
qint64 propertiesChecked = 0;
qint64 inputs = 0;
qint64 judged = 0;
bool lastJudged = false;
bool replayed = false;

void printCounts() {
    // Silent once setReplaying has run, so a replay process prints no stat lines, either at exit
    // or from fail.
    if (replayed)
        return;
    std::fprintf(stderr, "stat::judged_inputs: %lld\nstat::inputs_run: %lld\n",
                 static_cast<long long>(judged), static_cast<long long>(inputs));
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
        // A tab (U+0009) becomes "\x09"; a newline is kept so that a multi-line detail still reads
        // as lines.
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

int run(const uint8_t* data, size_t size, void (*judge)(const uint8_t*, size_t)) {
    // The exit hook is registered only on the first input and never in a replay, so setReplaying
    // must run before run does.
    if (inputs == 0 && !replayed)
        std::atexit(printCounts);
    const qint64 before = propertiesChecked;
    judge(data, size);
    // Judged means the counter grew during judge: 4 before and 6 after makes this input judged.
    lastJudged = propertiesChecked > before;
    ++inputs;
    if (lastJudged)
        ++judged;
    return 0;
}

bool lastInputJudged() {
    return lastJudged;
}

qint64 judgedInputs() {
    return judged;
}

qint64 inputsRun() {
    return inputs;
}

void check(bool holds, const char* property, const QString& detail) {
    ++propertiesChecked;
    if (!holds)
        fail(property, detail);
}

QString text(const uint8_t* data, size_t size) {
    // Only a leading FF FE switches to UTF-16: the bytes 41 00 give U+0041, and an odd trailing
    // byte is dropped by the i + 1 < size test.
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString out;
        out.reserve(qsizetype((size - 2) / 2));
        for (size_t i = 2; i + 1 < size; i += 2)
            out.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
        return out;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool wellFormed(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair and both are skipped; any other
        // surrogate, including a high one at the end, makes the text ill-formed.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

QStringList lines(const QString& text, int max) {
    QStringList out = text.split(QLatin1Char('\n'));
    for (QString& line : out)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // With max 2, "a\nb\nc" gives "a" and "b\nc": the tail is joined again with "\n", and its
    // "\r"s were already chopped.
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
    // The input that failed was judged; the counts up to it, since abort() ends the process.
    ++judged;
    ++inputs;
    printCounts();
    std::fflush(stderr);
    std::abort();
}

void setReplaying(const QString& file) {
    replayed = true;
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
        // A core application made earlier in this process stays the instance, so a target that
        // called needCore first fails here.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            fail("a GUI application, but a core one was made first");
        return;
    }
    // A platform set in the environment is kept; offscreen is used only when none is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    static QApplication app(appArgc, appArgv);
}

QString scratchFolder() {
    // Made on the first call and destroyed at exit, which removes the folder; a folder that cannot
    // be made fails like a property.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            fail("a scratch folder", made->errorString());
        return made;
    }();
    return folder->path();
}

} // namespace fuzz
