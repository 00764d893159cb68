#pragma once

#include <QSize>
#include <QString>

class QLineEdit;
class QPushButton;
class QSlider;

// The controls the status menu puts into its entries, each at the size it is given. The button's
// and the slider's tool tips name what they act on and show as plain text.
namespace MenuControls {

QPushButton* pushButton(const QString& title, QSize size);
// 0 to 255 with 34 tick marks, sending its action while it is dragged; the mouse wheel and the
// keys leave it alone.
QSlider* brightnessSlider(QSize size, double value);
QLineEdit* textField(QSize size);

} // namespace MenuControls
