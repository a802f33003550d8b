#pragma once
// Hosts of the cloud service: the maker's, and the partner edition's (system owner "norvique").
inline constexpr const char* kMakerCloudHost = "cloud.quelto.com";
inline constexpr const char* kPartnerCloudHost = "cloud.norvique.com";
