#pragma once
// The project record the kit server returns for "/gdk/fetchproject.php": the maker's switches for this
// project. Members the reply leaves out keep the defaults below, so a record without ShowAds leaves
// advertising on.
namespace OrvikInteractive::RozoVuvOze {

struct GDKVariables {
    bool TestAds = false;
    bool ShowAds = true;
    bool ShowCrossPromo = false;
    bool EnableLog = false;
    int CampaignType = 0;      // a CampaignType number
    int CampaignOverride = 0;  // a CampaignType number

    template <class V>
    void Visit(V& v) {
        v("TestAds", TestAds);
        v("ShowAds", ShowAds);
        v("ShowCrossPromo", ShowCrossPromo);
        v("EnableLog", EnableLog);
        v("CampaignType", CampaignType);
        v("CampaignOverride", CampaignOverride);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
