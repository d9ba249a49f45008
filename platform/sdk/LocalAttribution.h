#pragma once
// LocalAttribution is the install-attribution SDK of development builds and tests. Each Connect() is one
// line of the AnalyticsLog:
//     {"category":"attribution","event":"connect","apiKeyLength":32,"connection":1}
// The API key is expected to be 32 upper-case letters and digits; another form is warned about, an empty
// key cannot connect. The key itself is kept in memory only and never logged or written.
#include <map>
#include <memory>

#include "platform/sdk/IAttributionSdk.h"

namespace engine {

class AnalyticsLog;

class LocalAttribution : public IAttributionSdk {
public:
    static constexpr size_t kApiKeyLength = 32;

    explicit LocalAttribution(std::shared_ptr<AnalyticsLog> log);
    std::shared_ptr<IAttributionClient> Create(const std::string& apiKey) override;
    // Connections made by all clients of this SDK.
    int connectionCount() const { return *connections_; }

private:
    std::shared_ptr<AnalyticsLog> log_;
    std::shared_ptr<int> connections_ = std::make_shared<int>(0);
    std::map<std::string, std::shared_ptr<IAttributionClient>> clients_;
};

}  // namespace engine
