#include "platform/widgets/BoxRule.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {
namespace {

bool isRuleDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Where a change from `before` to `after` happened: the characters both begin and end with.
struct ChangeSpan {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};

ChangeSpan changeSpan(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    ChangeSpan span;
    while (span.prefix < shorter && before.at(span.prefix) == after.at(span.prefix))
        ++span.prefix;
    while (span.suffix < shorter - span.prefix &&
           before.at(before.size() - 1 - span.suffix) == after.at(after.size() - 1 - span.suffix))
        ++span.suffix;
    return span;
}

bool takesChar(const BoxRule& rule, QChar c) {
    if (rule.refused.contains(c))
        return false;
    switch (rule.characters) {
    case BoxRule::Characters::Any:
        return true;
    case BoxRule::Characters::Number:
        return isRuleDigit(c) || c == u'.';
    case BoxRule::Characters::None:
        return false;
    }
    return false;
}

// Holds its box to the rule. It never answers Invalid: a box left in a state its validator
// refused would let every later change in and hold back Enter, so a refused change is turned
// back into the text the box had.
class RuleValidator : public QValidator {
public:
    RuleValidator(QLineEdit& box, const BoxRule& rule)
        : QValidator(&box), rule_(rule), before_(box.text()) {
        connect(&box, &QLineEdit::textChanged, this,
                [this](const QString& text) { before_ = text; });
    }

    const BoxRule& rule() const { return rule_; }
    void setRule(const BoxRule& rule) { rule_ = rule; }
    // The next change is judged against `text`, which the box is about to show.
    void given(const QString& text) { before_ = text; }

    State validate(QString& input, int& pos) const override {
        if (const std::optional<QString> taken = takenChange(rule_, before_, input)) {
            pos += int(taken->size() - input.size());
            input = *taken;
            return Acceptable;
        }
        // The cursor stays after what the change would have replaced.
        pos = int(before_.size() - changeSpan(before_, input).suffix);
        input = before_;
        return Acceptable;
    }

private:
    BoxRule rule_;
    QString before_;
};

RuleValidator* boxValidator(const QLineEdit& box) {
    return const_cast<RuleValidator*>(dynamic_cast<const RuleValidator*>(box.validator()));
}

} // namespace

std::optional<QString> takenChange(const BoxRule& rule, const QString& before,
                                   const QString& after) {
    const ChangeSpan span = changeSpan(before, after);
    const QString added = after.mid(span.prefix, after.size() - span.prefix - span.suffix);
    if (added.isEmpty())
        return after;
    for (const QChar c : added)
        if (!takesChar(rule, c))
            return std::nullopt;
    const QString result = after.left(span.prefix) + (rule.capitals ? added.toUpper() : added) +
                           after.right(span.suffix);
    if (rule.characters == BoxRule::Characters::Number && result.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    if (rule.maxLength > 0 && result.size() > rule.maxLength)
        return std::nullopt;
    return result;
}

bool BoxRule::admits(const QString& text) const {
    return takenChange(*this, QString(), text) == text;
}

void holdToRule(QLineEdit& box, const BoxRule& rule) {
    box.setValidator(new RuleValidator(box, rule));
}

std::optional<BoxRule> ruleOf(const QLineEdit& box) {
    if (const RuleValidator* validator = boxValidator(box))
        return validator->rule();
    return std::nullopt;
}

void changeRule(QLineEdit& box, const BoxRule& rule) {
    if (RuleValidator* validator = boxValidator(box))
        validator->setRule(rule);
    else
        holdToRule(box, rule);
}

void giveText(QLineEdit& box, const QString& text) {
    if (RuleValidator* validator = boxValidator(box))
        validator->given(text);
    box.setText(text);
}

} // namespace platform
