#pragma once

class QProgressBar;

// A busy indicator: a progress bar without a range runs its animation; a stopped one stays in place, empty.
void startAnimation(QProgressBar* indicator);
void stopAnimation(QProgressBar* indicator);
bool isAnimating(const QProgressBar* indicator);
