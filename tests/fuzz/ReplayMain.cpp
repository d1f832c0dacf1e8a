// The regression pass of a fuzz target, built by the normal build: every file of the folders (or
// the files) named feeds the target once, in name order. A property that fails aborts with the
// file's name; no input at all fails too, and so does an input that reached no property, since a
// pass that checked nothing proves nothing.

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// What CTest counts as a test skipped (SKIP_RETURN_CODE in CMakeLists.txt).
constexpr int kSkipped = 77;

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
    QStringList unjudged;
    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        fuzz::setReplaying(path);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               size_t(bytes.size()));
        if (!fuzz::lastInputJudged())
            unjudged << path;
    }
    fuzz::setReplaying(QString());
    std::printf("%lld inputs replayed, %lld of them judged by a property\n",
                static_cast<long long>(files.size()), static_cast<long long>(fuzz::judgedInputs()));
    if (!unjudged.isEmpty()) {
        for (const QString& path : std::as_const(unjudged))
            std::fprintf(stderr, "Reaches no property: %s\n", qPrintable(path));
        std::fprintf(stderr, "%lld inputs reach no property: make them reach one, or drop them.\n",
                     static_cast<long long>(unjudged.size()));
        return 1;
    }
    std::printf("every property held\n");
    return 0;
}
