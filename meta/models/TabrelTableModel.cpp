/*
 * Builds the messages and throws the exceptions for failed checks in TabrelTableModel. Being plain
 * functions, they are shared by every instantiation of the template, and none of them returns, so
 * Get can dereference its iterator right after the check.
 */
#include "meta/models/TabrelTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Models::detail {

void ThrowNotInitialized(const std::string& model) {
    throw hm::core::InvalidOperationException("TabrelTableModel '" + model + "' not initialized");
}

void ThrowMissingKey(std::string_view key, const std::string& model) {
    throw hm::core::InvalidOperationException("Key '" + std::string(key) + "' not exist in TabrelTableModel '" + model +
                                              "'");
}

// The row index counts from 0: a key repeated in the second row is reported as row 1.
void ThrowDuplicateKey(const std::string& key, std::int32_t index, const std::string& table, const std::string& model) {
    throw hm::core::ArgumentException("An item with the same key has already been added. Key: " + key + " (row " +
                                      std::to_string(index) + " of table '" + table + "', TabrelTableModel '" + model +
                                      "')");
}

}  // namespace BWK::Hollowmere::ECS::Code::Models::detail
