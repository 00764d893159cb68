#pragma once

class QWidget;

// Lays out a shown window whose contents have grown and moves it back inside the free area of its
// screen where it ran past an edge, as far as its size allows.
void keepWindowOnScreen(QWidget* window);
