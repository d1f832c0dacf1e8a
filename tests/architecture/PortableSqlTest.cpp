// The SQL of src/ and reports/ runs on both engines: what only the embedded engine knows stays in
// the database layer (src/platform/db), the schema's translation and its fingerprint (which reads
// each engine's own catalog). The suite's second pass
// runs it all on a server; this check names the statement for a developer without one.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Literal {
    QString file;
    int line;
    QString text;
};

// The string literals of the C++ sources, and the values of the report definitions.
QList<Literal> literals() {
    static const QRegularExpression quoted(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*")re"));
    QList<Literal> list;
    for (const char* folder : {"/src", "/reports"}) {
        const QString root = QStringLiteral(PHARMACY_SOURCE_DIR) + QLatin1String(folder);
        QDirIterator it(root, {"*.h", "*.cpp", "*.rpt"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(QStringLiteral(PHARMACY_SOURCE_DIR).size() + 1);
            if (relative.startsWith(QLatin1String("src/platform/db/")) ||
                relative == QLatin1String("src/hospitaldb/Schema.cpp") ||
                relative == QLatin1String("src/hospitaldb/SchemaFingerprint.cpp"))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString line = lines.at(i).trimmed();
                if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//")))
                    continue;
                for (auto m = quoted.globalMatch(line); m.hasNext();)
                    list.append({relative, i + 1, m.next().captured(0)});
            }
        }
    }
    return list;
}

TEST(PortableSql, NoStatementUsesWhatOnlyOneEngineKnows) {
    struct Rule {
        const char* pattern;
        const char* instead;
    };
    const Rule rules[] = {
        {R"(\bifnull\s*\()", "coalesce"},
        {R"(\b(strftime|julianday|datetime|date)\s*\()", "substr on ISO text, formatting in C++"},
        {R"(\b(group_concat|instr|iif|printf)\s*\()", "a function both engines have"},
        {R"(\bINSERT\s+OR\b|\bREPLACE\s+INTO\b)", "ON CONFLICT DO NOTHING"},
        {R"(\b(rowid|sqlite_master|PRAGMA)\b)", "a key column, or the database layer"},
        {R"([\w)']\s+\[[A-Za-z][\w #.]*\])", "a double-quoted alias"},
        {R"(\b(and|or|where|on|select)\s+\+\w)", "no unary plus (x || '' keeps an index out)"},
        {R"([\s(=,]:[A-Za-z_]\w*)", "? placeholders"},
    };
    const QList<Literal> all = literals();
    ASSERT_GT(all.size(), 100);
    for (const Rule& rule : rules) {
        const QRegularExpression re(QString::fromLatin1(rule.pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const Literal& l : all) {
            const auto m = re.match(l.text);
            EXPECT_FALSE(m.hasMatch()) << l.file.toStdString() << ":" << l.line << ": \""
                                       << m.captured(0).toStdString() << "\"; use " << rule.instead;
        }
    }
}

// The check itself catches what it is for.
TEST(PortableSql, TheRulesCatchTheirExamples) {
    const QRegularExpression bracket(QStringLiteral(R"([\w)']\s+\[[A-Za-z][\w #.]*\])"));
    EXPECT_TRUE(bracket.match(QStringLiteral(R"("Select Host_ID() [HostID]")")).hasMatch());
    EXPECT_TRUE(bracket.match(QStringLiteral(R"("b.ItemName AS [Drug Name]")")).hasMatch());
    EXPECT_FALSE(bracket.match(QStringLiteral(R"("pharmacy-db init DIR [--demo]")")).hasMatch());
    EXPECT_FALSE(bracket.match(QStringLiteral(R"("[Security]\nCipherKey=")")).hasMatch());
}

} // namespace
