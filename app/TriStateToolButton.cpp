/*
 * A tool button that adds a mixed look to Qt's checked and unchecked ones, reading the mark from
 * its default action. SetMark stores the mixed flag in the action's data and the pressed state in
 * its check state, so every button sharing the action follows it. paintEvent draws the
 * half-pressed face only while that flag is set and otherwise leaves painting to QToolButton.
 */
#include "app/TriStateToolButton.h"

#include <QAction>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>

TriStateToolButton::TriStateToolButton(QAction* action, QToolBar* bar) : QToolButton(bar) {
    setDefaultAction(action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(bar->iconSize());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Keeps the icon at the toolbar's size when the toolbar changes it later.
    connect(bar, &QToolBar::iconSizeChanged, this, &QToolButton::setIconSize);
}

void TriStateToolButton::SetMark(QAction* action, Mark mark) {
    // None leaves whatever mark the action already had.
    if (mark == Mark::None)
        return;
    // The flag changes before the check state, so one repaint shows both.
    action->setData(mark == Mark::Indeterminate);
    action->setChecked(mark == Mark::On);
}

bool TriStateToolButton::IsIndeterminate(const QAction* action) {
    // A null action, or one whose data was never set, reads as not mixed.
    return action && action->data().toBool();
}

void TriStateToolButton::paintEvent(QPaintEvent* event) {
    if (!IsIndeterminate(defaultAction())) {
        QToolButton::paintEvent(event);
        return;
    }
    // Half-pressed: a dithered face in a thin sunken frame, under the normal icon.
    QStylePainter painter(this);
    const QRect face = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(face, palette().color(QPalette::Button));
    painter.fillRect(face, QBrush(palette().color(QPalette::Mid), Qt::Dense4Pattern));
    painter.setPen(palette().color(QPalette::Dark));
    // Dark top and left edges with light bottom and right edges make the frame look sunken.
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomRight());
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Without clearing these bits the style would draw its own pressed or raised face over the
    // dithering; the one-pixel shift makes the label sit like a pressed one.
    option.state &= ~(QStyle::State_On | QStyle::State_Sunken | QStyle::State_Raised);
    option.state |= QStyle::State_AutoRaise;
    option.rect = rect().translated(1, 1);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

TriStateToolButton* AddCommandButton(QToolBar& bar, QAction* action) {
    auto* button = new TriStateToolButton(action, &bar);
    bar.addWidget(button);
    return button;
}
