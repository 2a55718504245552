/*
 * Gathers the JSON files of a folder into one document, with a table for each file, named after
 * its stem. ReadTable checks every row against the matching field of Config and turns all cells
 * into strings.
 */
#include "economy/config/BuiltInConfig.h"

#include "economy/config/Config.h"
#include "platform/base/Error.h"
#include "platform/scene/Resources.h"

#include <algorithm>

namespace Autoryn::Economy
{
namespace
{
const TypeInfo& RowTypeOf(const std::filesystem::path& file)
{
    const FieldInfo* table = TypeInfo::Find(typeid(Config))->FindField(file.stem().string());
    if (!table || table->Type->Kind != ValueKind::Optional)
        Fail("{}: the configuration has no such table", file.string());
    return *table->Type->Element().Element().Class();
}

Json ReadTable(const std::string& file)
{
    const TypeInfo& rowType = RowTypeOf(file);
    Json rows = Json::ParseContent(Resources::ReadFile(file).value(), file);
    // A file holding a single object counts as a table of one row.
    if (!rows.IsArray())
        rows = Json::MakeArray({rows});

    int number = 0;
    for (Json& row : rows.Items())
    {
        ++number;
        if (!row.IsObject())
            Fail("{}: row {} is not an object", file, number);
        for (JsonMember& cell : row.Members())
        {
            if (std::ranges::none_of(rowType.Saved,
                                     [&](const FieldInfo& field) { return cell.Key == field.Name || cell.Key == field.Key; }))
                Fail("{}: row {} has the unknown field \"{}\"", file, number, cell.Key);
            // The number 5 becomes "5" and null becomes an empty string, while existing strings
            // stay as they are, without added quotes.
            if (!cell.Value.IsString())
                cell.Value = cell.Value.IsNull() ? std::string() : cell.Value.Dump();
        }
    }
    return rows;
}
}

Json ReadBuiltInConfig(std::string_view folder)
{
    Json document = Json::MakeObject();
    for (const std::string& file : Resources::ListFiles(folder, ".json"))
        if (const std::filesystem::path path(file); path.parent_path() == folder)
            document.Set(path.stem().string(), ReadTable(file));
    return document;
}
}
