#include "pharmacydb/ToolOutput.h"

#include "platform/Printable.h"
#include "platform/db/AddressPasswords.h"
#include "platform/db/Connection.h"

#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>

namespace tool {
namespace {

// The driver indents the second line of its messages with a tab: four blanks read the same on
// every terminal, where the tab, a control character, would be written as its escape.
QString withoutTabs(QString line) {
    return line.replace(QLatin1Char('\t'), QLatin1String("    "));
}

class ShownOutput final : public QIODevice {
public:
    explicit ShownOutput(FILE* file) : file_(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // One reader of UTF-8 for all that is written: a character split between two writes
        // reads whole, and a U+FEFF written first is a character like any other.
        QString text = utf8_(QByteArrayView(data, qsizetype(size)));
        for (const QString& address : std::as_const(addressesGiven()))
            text = db::Connection::withoutPasswordOf(text, address);
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = platform::printable(withoutTabs(line));
        const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file_);
        std::fflush(file_);
        return size;
    }

private:
    FILE* file_;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace

// Never destroyed, as nothing the output reads through is: the streams below flush what they hold
// as the program ends, after the statics made later than them are gone.
QStringList& addressesGiven() {
    static QStringList& list = *new QStringList;
    return list;
}

void maskPasswordsOf(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        addressesGiven() << argument;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('=')))
            addressesGiven() << argument.section(QLatin1Char('='), 1);
        // The first address written inside it (its scheme perhaps broken by a mark that shows
        // nothing), from its scheme on.
        if (const QList<db::WrittenAddress> inside = db::addressesWrittenIn(argument);
            !inside.isEmpty() && inside.first().scheme > 0)
            addressesGiven() << argument.mid(inside.first().scheme);
    }
    addressesGiven().removeAll(QString());
    addressesGiven().removeDuplicates();
}

QTextStream& out() {
    static ShownOutput device(stdout);
    static QTextStream stream(&device);
    return stream;
}

QTextStream& err() {
    static ShownOutput device(stderr);
    static QTextStream stream(&device);
    return stream;
}

} // namespace tool
