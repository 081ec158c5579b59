# The identifiers the ads service is started with and the pages the level
# screen opens (the store page, the maker's social pages, the privacy policy),
# as cache settings; both the desktop and the web build read them from here.
#   lumeno_game_settings(TARGET) gives TARGET's sources the definitions, which
#   src/ads and src/play read in one place each.
set(LUMENO_AD_APP_ID "house-app" CACHE STRING "Ads service application identifier")
set(LUMENO_AD_BANNER_ID "house-banner" CACHE STRING "Banner unit identifier")
set(LUMENO_AD_INTERSTITIAL_ID "house-interstitial" CACHE STRING "Interstitial unit identifier")
set(LUMENO_AD_REWARDED_ID "house-rewarded" CACHE STRING "Rewarded unit identifier")
set(LUMENO_URL_STORE "https://lumeno.example/store" CACHE STRING "The game's page in the app store")
set(LUMENO_URL_INSTAGRAM "https://lumeno.example/instagram" CACHE STRING "The maker's Instagram page")
set(LUMENO_URL_FACEBOOK "https://lumeno.example/facebook" CACHE STRING "The maker's Facebook page")
set(LUMENO_URL_TWITTER "https://lumeno.example/twitter" CACHE STRING "The maker's Twitter page")
set(LUMENO_URL_PRIVACY "https://lumeno.example/privacy" CACHE STRING "The privacy-policy page")

function(lumeno_game_settings target)
  target_compile_definitions(${target} PRIVATE
    LUMENO_AD_APP_ID="${LUMENO_AD_APP_ID}"
    LUMENO_AD_BANNER_ID="${LUMENO_AD_BANNER_ID}"
    LUMENO_AD_INTERSTITIAL_ID="${LUMENO_AD_INTERSTITIAL_ID}"
    LUMENO_AD_REWARDED_ID="${LUMENO_AD_REWARDED_ID}"
    LUMENO_URL_STORE="${LUMENO_URL_STORE}"
    LUMENO_URL_INSTAGRAM="${LUMENO_URL_INSTAGRAM}"
    LUMENO_URL_FACEBOOK="${LUMENO_URL_FACEBOOK}"
    LUMENO_URL_TWITTER="${LUMENO_URL_TWITTER}"
    LUMENO_URL_PRIVACY="${LUMENO_URL_PRIVACY}")
endfunction()
