/*
 * Running means a 0..0 range; stopping sets 0..1 at value 0, which isAnimating then reads as not
 * running.
 */
#include "windows/ProgressIndicator.h"

#include <QProgressBar>

void startAnimation(QProgressBar* indicator) {
    indicator->setRange(0, 0);
}

void stopAnimation(QProgressBar* indicator) {
    indicator->setRange(0, 1);
    indicator->setValue(0);
}

bool isAnimating(const QProgressBar* indicator) {
    return indicator->minimum() == 0 && indicator->maximum() == 0;
}
