#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class Menu;
class MenuItem;
class QWidget;

// A menu entry as one line of text, for comparing menus entry by entry:
//   "Create Preset" action key=C
//   "Set with Hex Color" tip="All" rep="All" submenu
//   "All" view=[holder 200x40 {button "Use Color Well" 180x25 at 10,7 tip="All" tag=1}]
// A separator is "---". Newlines and tabs in texts show as \n and \t; a label's text shows as the
// label draws it; represented objects show as texts, or as group:NAME and preset:NAME.
QString describeEntry(const MenuItem& item);
// The entries from `from` on, `count` of them (all when negative).
QStringList describeEntries(const Menu& menu, int from = 0, int count = -1);
QString describeView(const QWidget* view);

// While it exists, every text looked up in the "Strings" table comes back between « and », so a
// description shows which titles are localised.
class LocalisationMarker : public QTranslator {
    Q_OBJECT
public:
    LocalisationMarker();
    ~LocalisationMarker() override;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
