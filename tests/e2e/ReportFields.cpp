/*
 * Reduces a report to one array, the chosen members of each day and then the run's game seconds:
 * two days give three elements, a non-object report none.
 */
#include "tests/e2e/ReportFields.h"

nlohmann::json GameFields(const nlohmann::json& report) {
    using nlohmann::json;
    json fields = json::array();
    if (!report.is_object()) return fields;
    for (const json& day : report["days"]) {
        json kept;
        for (const char* name : {"day", "task", "classroom", "share", "cash", "reward", "coins", "gameSeconds",
                                 "fullScreenAds", "houseAds"})
            kept[name] = day[name];
        fields.push_back(kept);
    }
    fields.push_back(report["totals"]["runGameSeconds"]);
    return fields;
}
