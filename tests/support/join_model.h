// A plain model of a join run, the one reference the join pass is checked
// against (by the tests and the fuzz targets): records read and split by
// record_model.h, keys concatenated, a std::map keeping the first master
// record of each key, one output record per qualifying base record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "join_request.h"
#include "messages.h"
#include "record_model.h"

namespace tabweld::testing {

struct ExpectedRun {
    int status = 0;       // 0, or -1 after a failure
    bool started = false;  // the join keys and output items texts were accepted
    std::string message;   // the failure message, or the three count lines
    std::string output;    // the output file
    uint64_t inputCount = 0, masterCount = 0, outputCount = 0;
};

inline std::string modelKey(const std::vector<int32_t>& columns, const std::vector<std::string>& fields) {
    std::string key;
    for (int32_t c : columns) {
        if (static_cast<size_t>(c) <= fields.size()) key += fields[static_cast<size_t>(c) - 1];
    }
    return key;
}

inline std::string countLine(tabweld::Message label, uint64_t count) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "[%08llu]\n", static_cast<unsigned long long>(count));
    return std::string(tabweld::messageBytes(label)) + digits;
}

inline ExpectedRun modelRun(std::string_view keysText, std::string_view itemsText, std::string_view master,
                            std::string_view base, bool leftJoin) {
    using tabweld::Message;
    ExpectedRun e;
    tabweld::JoinRequest request;
    if (tabweld::parseJoinKeys(keysText, &request) != 0) {
        e.status = -1;
        e.message = std::string(tabweld::messageBytes(Message::kJoinKeysWrong));
        return e;
    }
    if (tabweld::parseOutputItems(itemsText, &request) != 0) {
        e.status = -1;
        e.message = std::string(tabweld::messageBytes(Message::kOutputItemsWrong));
        return e;
    }
    e.started = true;

    std::map<std::string, std::vector<std::string>> index;
    const ModelRecords masterRecords = modelReadRecords(master);
    for (const std::string& record : masterRecords.records) {
        const std::vector<std::string> fields = modelSplit(record);
        std::vector<std::string> values;
        for (const tabweld::OutputItem& item : request.outputItemTable) {
            if (item.tag != 'M') continue;
            values.push_back(item.column <= fields.size() ? fields[item.column - 1] : std::string());
        }
        index.emplace(modelKey(request.masterKeyColumns, fields), std::move(values));
    }
    e.masterCount = masterRecords.records.size();
    if (masterRecords.notCsv) {
        e.status = -1;
        e.message = std::string(tabweld::messageBytes(Message::kMasterNotCsv));
        return e;
    }

    const ModelRecords baseRecords = modelReadRecords(base);
    for (const std::string& record : baseRecords.records) {
        ++e.inputCount;
        const std::vector<std::string> fields = modelSplit(record);
        const auto found = index.find(modelKey(request.baseKeyColumns, fields));
        if (found == index.end() && !leftJoin) continue;
        size_t nextValue = 0;
        for (size_t i = 0; i < request.outputItemTable.size(); ++i) {
            const tabweld::OutputItem& item = request.outputItemTable[i];
            if (i > 0) e.output += ',';
            if (item.tag == 'B') {
                if (item.column <= fields.size()) e.output += fields[item.column - 1];
            } else if (found != index.end()) {
                e.output += found->second[nextValue++];
            }
        }
        e.output += "\r\n";
        ++e.outputCount;
    }
    if (baseRecords.notCsv) {
        e.status = -1;
        e.message = std::string(tabweld::messageBytes(Message::kBaseNotCsv));
        return e;
    }
    e.message = countLine(Message::kInputCountLabel, e.inputCount) +
                countLine(Message::kMasterCountLabel, e.masterCount) +
                countLine(Message::kOutputCountLabel, e.outputCount);
    return e;
}

}  // namespace tabweld::testing
