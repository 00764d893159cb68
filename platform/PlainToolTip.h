#pragma once

class Menu;
class QWidget;

// Tool tips here carry what a control or an entry acts on, often a lamp's or a group's name as the
// bridge gives it, and QToolTip reads a text that looks like markup as rich text. From these calls
// on, the widget's tool tip, or that of each entry of the menu, shows its characters as they are.
void showToolTipAsPlainText(QWidget* widget);
void showToolTipsAsPlainText(Menu& menu);
