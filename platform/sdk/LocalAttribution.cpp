/*
 * Hands out one client per API key and logs their connections. Create looks the key up, warns
 * about its form the first time and caches the client; Connect then numbers the connection and
 * appends it to the AnalyticsLog. Clients share the log and the counter with the SDK object that
 * made them.
 */
#include "platform/sdk/LocalAttribution.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/storage/JsonHelpers.h"

namespace engine {

namespace {

class LocalAttributionClient : public IAttributionClient {
public:
    // Shares ownership of the log and counter, so a client kept by its caller still works after
    // the LocalAttribution is gone.
    LocalAttributionClient(std::string apiKey, std::shared_ptr<AnalyticsLog> log, std::shared_ptr<int> connections)
        : apiKey_(std::move(apiKey)), log_(std::move(log)), connections_(std::move(connections)) {}

    void Connect() override {
        if (apiKey_.empty()) {
            Log::Error("Attribution: no API key; not connected");
            return;
        }
        // The count runs across all clients of one SDK: two connects with one key and then one
        // with another are numbered 1, 2 and 3.
        int connection = ++*connections_;
        Log::Info("Attribution: connected with an API key of " + std::to_string(apiKey_.size()) +
                  " characters (connection " + std::to_string(connection) + ")");
        log_->Append({{"category", "attribution"},
                      {"event", "connect"},
                      {"apiKeyLength", apiKey_.size()},
                      {"connection", connection}});
    }

private:
    std::string apiKey_;
    std::shared_ptr<AnalyticsLog> log_;
    std::shared_ptr<int> connections_;
};

// Compares ASCII ranges directly, so the result does not depend on the locale as isupper could.
bool WellFormed(const std::string& key) {
    return key.size() == LocalAttribution::kApiKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

LocalAttribution::LocalAttribution(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

std::shared_ptr<IAttributionClient> LocalAttribution::Create(const std::string& apiKey) {
    // A known key returns before the checks, so its warning or error is logged once. The empty key
    // is cached like any other.
    if (auto it = clients_.find(apiKey); it != clients_.end()) return it->second;
    if (apiKey.empty())
        Log::Error("Attribution: client created without an API key; it will not connect");
    else if (!WellFormed(apiKey))
        Log::Warning("Attribution: the API key (" + std::to_string(apiKey.size()) +
                     " characters) is not 32 upper-case letters and digits");
    auto client = std::make_shared<LocalAttributionClient>(apiKey, log_, connections_);
    clients_[apiKey] = client;
    return client;
}

}  // namespace engine
