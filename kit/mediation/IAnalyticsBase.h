#pragma once
// The start of an analytics backend.
namespace OrvikInteractive::Tandrel {

class IAnalyticsBase {
public:
    virtual ~IAnalyticsBase() = default;
    virtual void InitializeAnalytics() = 0;
};

}  // namespace OrvikInteractive::Tandrel
