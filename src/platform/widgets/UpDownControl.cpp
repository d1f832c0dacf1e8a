/*
 * Builds two arrow buttons stacked with no margin or spacing and forwards their clicked signals as
 * UpClick and DownClick.
 */
#include "platform/widgets/UpDownControl.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace platform {
namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // The buttons refuse focus as well as the widget, so a click leaves focus in the text box.
    button->setFocusPolicy(Qt::NoFocus);
    // Holding a button down emits clicked repeatedly.
    button->setAutoRepeat(true);
    // With expanding size policies, the two buttons share the control's height equally.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setIconSize(QSize(7, 7));
    return button;
}

} // namespace

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent), up_(arrowButton(Qt::UpArrow, QStringLiteral("btnUp"), this)),
      down_(arrowButton(Qt::DownArrow, QStringLiteral("btnDown"), this)) {
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDownControl::UpClick);
    connect(down_, &QToolButton::clicked, this, &UpDownControl::DownClick);
}

} // namespace platform
