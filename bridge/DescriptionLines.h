#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// Each label followed by its value and a newline, in the order given.
QString descriptionLines(std::initializer_list<std::pair<const char*, QString>> lines);
