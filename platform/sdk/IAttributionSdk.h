#pragma once
// The install-attribution SDK: a client for the game's API key that is connected at start and again at each
// resume, which is what lets the attribution service tie installs and sessions to campaigns.
#include <memory>
#include <string>

namespace engine {

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void Connect() = 0;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // The client for this key (the same one for the same key). Never null: a client for an unusable key
    // refuses to connect, with a log line, instead of crashing its caller.
    virtual std::shared_ptr<IAttributionClient> Create(const std::string& apiKey) = 0;
};

}  // namespace engine
