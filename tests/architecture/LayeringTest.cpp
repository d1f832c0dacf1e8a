// The layers of src/, read from the includes. The program's: platform < suite, hospitaldb < core
// < subsystem folders < board < app; the owner's beside them: platform, hospitaldb <
// hospitaladmin < pharmacydb. A folder includes its own files and those of lower layers only; a
// subsystem folder includes no other subsystem folder; the program's folders include none of the
// owner's, and the owner's none of the program's above the hospital's database; only the
// database layer speaks to the database engines.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QMap<QString, int>& layers() {
    static const QMap<QString, int> ranks = {
        {"platform", 0},  {"suite", 1},      {"hospitaldb", 1},    {"core", 2},
        {"inpatient", 3}, {"outpatient", 3}, {"cash", 3},          {"returns", 3},
        {"posted", 3},    {"reports", 3},    {"wardorders", 3},    {"outsidemeds", 3},
        {"board", 4},     {"app", 5},        {"hospitaladmin", 2}, {"pharmacydb", 3},
    };
    return ranks;
}

// The folders of the owner's administration and tool, which the program neither includes nor
// links.
const QStringList& ownersFolders() {
    static const QStringList folders = {"hospitaladmin", "pharmacydb"};
    return folders;
}

struct Source {
    QString path;   // relative to src/
    QString folder; // its top folder under src/
    QString text;
};

QList<Source> sources() {
    const QString root = QStringLiteral(PHARMACY_SOURCE_DIR "/src");
    QList<Source> list;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString relative = path.mid(root.size() + 1);
        list.append({relative, relative.section('/', 0, 0), QString::fromUtf8(file.readAll())});
    }
    return list;
}

// The folders of src/ that a source includes files of ("core" for "core/Posting.h").
QStringList includedFolders(const Source& source) {
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"),
                                            QRegularExpression::MultilineOption);
    QStringList folders;
    for (auto match = include.globalMatch(source.text); match.hasNext();)
        folders << match.next().captured(1);
    return folders;
}

} // namespace

TEST(Layering, EveryFolderOfSrcHasALayer) {
    const QList<Source> all = sources();
    ASSERT_FALSE(all.isEmpty());
    for (const Source& s : all)
        EXPECT_TRUE(layers().contains(s.folder)) << s.path.toStdString();
}

TEST(Layering, IncludesRunDownTheLayersAndNeverSideways) {
    for (const Source& s : sources()) {
        const int rank = layers().value(s.folder, -1);
        for (const QString& target : includedFolders(s)) {
            if (target == s.folder || !layers().contains(target))
                continue;
            EXPECT_LT(layers().value(target), rank)
                << s.path.toStdString() << " includes " << target.toStdString() << "/";
        }
    }
}

TEST(Layering, TheProgramAndTheOwnersToolKeepApart) {
    const int database = layers().value("hospitaldb");
    for (const Source& s : sources()) {
        const bool owners = ownersFolders().contains(s.folder);
        for (const QString& target : includedFolders(s)) {
            if (!layers().contains(target))
                continue;
            if (owners)
                EXPECT_TRUE(ownersFolders().contains(target) || layers().value(target) <= database)
                    << s.path.toStdString() << " includes the program's " << target.toStdString()
                    << "/";
            else
                EXPECT_FALSE(ownersFolders().contains(target))
                    << s.path.toStdString() << " includes the owner's " << target.toStdString()
                    << "/";
        }
    }
}

TEST(Layering, OnlyTheDatabaseLayerSpeaksToTheEngines) {
    static const QRegularExpression engine(QStringLiteral("\\b(sqlite3_[a-z_]+|PQ[a-z]+)\\s*\\("));
    for (const Source& s : sources()) {
        if (s.path.startsWith(QLatin1String("platform/db/")))
            continue;
        const auto m = engine.match(s.text);
        EXPECT_FALSE(m.hasMatch())
            << s.path.toStdString() << " calls " << m.captured(1).toStdString();
    }
}
