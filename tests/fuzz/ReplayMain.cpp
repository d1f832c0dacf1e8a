// The regression pass of a fuzz target, built by the normal build: every file of the folders (or
// the files) named feeds the target once, in name order, each in a process of its own forked
// before the target has run anything, so that every input is judged as if it were the only one:
// what an input before it left behind (an output stream made once, a reader's cache, the Qt
// application) changes nothing. A property that fails names the file and ends its process; the
// pass goes on with the next file and fails at the end. No input at all fails too, and so does
// an input that reached no property, since a pass that checked nothing proves nothing.

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// What CTest counts as a test skipped (SKIP_RETURN_CODE in CMakeLists.txt).
constexpr int kSkipped = 77;
// How an input's process says that it reached no property.
constexpr int kUnjudged = 3;

enum class Verdict { Judged, Unjudged, Failed };

// The input fed to the target in a process of its own. Its temporary files go into `scratch`,
// which the replay removes, also after a process that a failed property ended at once.
Verdict judgeAlone(const QString& path, const QByteArray& bytes, const QString& scratch) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::fprintf(stderr, "Cannot start the replay of %s: %s\n", qPrintable(path),
                     std::strerror(errno));
        return Verdict::Failed;
    }
    if (child == 0) {
        qputenv("TMPDIR", QFile::encodeName(scratch));
        fuzz::setReplaying(path);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               size_t(bytes.size()));
        std::fflush(stdout);
        std::exit(fuzz::lastInputJudged() ? 0 : kUnjudged);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return Verdict::Failed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return Verdict::Judged;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnjudged)
        return Verdict::Unjudged;
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "The replay of %s ended by signal %d (%s)\n", qPrintable(path),
                     WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::fprintf(stderr, "The replay of %s ended with %d\n", qPrintable(path),
                     WEXITSTATUS(status));
    return Verdict::Failed;
}

} // namespace

int main(int argc, char** argv) {
    // No target reads the database: the embedded engine's pass replays them, the server's pass
    // need not do it again.
    if (!qEnvironmentVariableIsEmpty("PHARMACY_TEST_SERVER")) {
        std::printf("Replayed in the embedded engine's pass (no target reads the database).\n");
        return kSkipped;
    }
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString named = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(named);
        if (info.isDir()) {
            const QDir folder(named);
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
                files << folder.filePath(name);
        } else if (info.isFile()) {
            files << named;
        } else {
            std::fprintf(stderr, "No such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "No input to replay.\n");
        return 1;
    }
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "No scratch folder: %s\n", qPrintable(scratch.errorString()));
        return 2;
    }
    QStringList unjudged, failed;
    qint64 judged = 0;
    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
            return 2;
        }
        switch (judgeAlone(path, file.readAll(), scratch.path())) {
        case Verdict::Judged:
            ++judged;
            break;
        case Verdict::Unjudged:
            unjudged << path;
            break;
        case Verdict::Failed:
            failed << path;
            break;
        }
    }
    std::printf("%lld inputs replayed, each alone, %lld of them judged by a property\n",
                static_cast<long long>(files.size()),
                static_cast<long long>(judged + failed.size()));
    for (const QString& path : std::as_const(failed))
        std::fprintf(stderr, "Fails: %s\n", qPrintable(path));
    for (const QString& path : std::as_const(unjudged))
        std::fprintf(stderr, "Reaches no property: %s\n", qPrintable(path));
    if (!unjudged.isEmpty())
        std::fprintf(stderr, "%lld inputs reach no property: make them reach one, or drop them.\n",
                     static_cast<long long>(unjudged.size()));
    if (!failed.isEmpty() || !unjudged.isEmpty())
        return 1;
    std::printf("every property held\n");
    return 0;
}
