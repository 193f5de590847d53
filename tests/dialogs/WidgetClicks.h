// Mouse clicks that hit check boxes and radio buttons: those react only on their indicator and
// text, which in a wide layout cell need not cover the widget's centre.
#pragma once

#include <QAbstractButton>
#include <QTest>

inline void ClickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}
