#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace platform {

// What a box takes. The keys, a paste (Ctrl+V, Shift+Insert, the context menu, the middle
// button), a drop and a text the program sets (a scan) are all held to it alike: a change that
// adds what the rule refuses is refused whole, and the box keeps the text it had. Taking
// characters away is always allowed, so that a text the program gave the box (giveText) can still
// be corrected.
struct BoxRule {
    enum class Characters {
        Any,    // every character but those `refused` names
        Number, // digits and one decimal point: a rate, a quantity, an amount
        None,   // nothing can be added
    };
    Characters characters = Characters::Any;
    int maxLength = 0;     // the most characters the box holds; 0: no limit
    bool capitals = false; // added letters turn into capitals
    QString refused;       // characters never taken, whatever `characters` says

    // Whether the keys could have typed `text` into the empty box, as it stands.
    bool admits(const QString& text) const;

    // A number of at most `maxLength` characters (0: any length): a rate, a quantity, an amount.
    static BoxRule number(int maxLength) {
        return {.characters = Characters::Number,
                .maxLength = maxLength,
                .capitals = false,
                .refused = {}};
    }
};

// The text a box that held `before` shows when a change makes it `after`: `after` with its added
// letters in capitals where the rule says so; nothing when the change adds what the rule refuses.
std::optional<QString> takenChange(const BoxRule& rule, const QString& before,
                                   const QString& after);

// Holds the box to `rule` from now on, whichever way its text comes.
void holdToRule(QLineEdit& box, const BoxRule& rule);
// The rule the box is held to; nothing for a box holdToRule was not called on.
std::optional<BoxRule> ruleOf(const QLineEdit& box);
// Changes the rule of a box already held to one.
void changeRule(QLineEdit& box, const BoxRule& rule);
// Shows `text` in the box as it is, whatever its rule says: a text the program itself gives the
// box (a cell's own text, a rate of the hospital's list). What is typed after it is checked.
void giveText(QLineEdit& box, const QString& text);

} // namespace platform
