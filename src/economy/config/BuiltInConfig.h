#pragma once

#include "platform/serial/Json.h"

namespace Autoryn::Economy
{
/// Joins the files of a content folder into one configuration document.
///
/// The file "cars.json" is the table `cars`: an array of rows, or a single row. A cell may be written as any JSON value and
/// stands for its text. A file that is no table, or a key that is no field of its rows, throws.
Json ReadBuiltInConfig(std::string_view folder);
}
