#pragma once
// A table asset that cannot be read: names the table, the row key (when the problem is inside a
// row) and the field, e.g.
//   Table 'Products', row 'gems_small', field 'price': expected a 32-bit integer, got "499"

#include <string>

#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

class TabrelLoadException : public hm::core::FormatException {
public:
    // `row` and `field` may be empty. A row without a text key is named "#" + its index.
    TabrelLoadException(std::string table, std::string row, std::string field, std::string problem)
        : hm::core::FormatException(Compose(table, row, field, problem)),
          table_(std::move(table)),
          row_(std::move(row)),
          field_(std::move(field)),
          problem_(std::move(problem)) {}

    const std::string& Table() const { return table_; }
    const std::string& Row() const { return row_; }
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    static std::string Compose(const std::string& table, const std::string& row, const std::string& field,
                               const std::string& problem) {
        std::string text = "Table '" + table + "'";
        if (!row.empty()) text += ", row '" + row + "'";
        if (!field.empty()) text += ", field '" + field + "'";
        return text + ": " + problem;
    }

    std::string table_;
    std::string row_;
    std::string field_;
    std::string problem_;
};

}  // namespace Skerrow::TabrelEditorV2
