/*
 * Reads a calculation for the commands. readCalculationInput makes the name absolute from the
 * working folder and hands it to readEnabledCalRecords, which keeps only the enabled records and
 * fails with a warning when none remain.
 */
#include "cli/calculationfile.h"

#include "core/catalogue.h"
#include "core/host.h"

namespace meridan::cli {

std::optional<std::vector<CCal>> readEnabledCalRecords(const std::filesystem::path& calFile, CProjectSettings& project)
{
    RecordFile<CCal> file = readCalRecords(calFile, project);
    if (!file.ok)
        return std::nullopt;
    std::vector<CCal> records;
    for (const CCal& record : file.records)
        if (record.enabled)
            records.push_back(record);
    // A file with no records at all also ends up here, so it gets message 719 as well.
    if (records.empty()) {
        warning(msgText(719));
        return std::nullopt;
    }
    return records;
}

std::optional<CalculationInput> readCalculationInput(const std::filesystem::path& calFile)
{
    CalculationInput input;
    std::error_code ec;
    input.file = std::filesystem::absolute(calFile, ec);
    auto records = readEnabledCalRecords(input.file, input.project);
    if (!records)
        return std::nullopt;
    input.records = std::move(*records);
    return input;
}

} // namespace meridan::cli
