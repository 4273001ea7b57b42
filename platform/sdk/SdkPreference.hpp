#pragma once
// The editor's settings of the layer: simulated answers for trying the game in the editor
// without a channel: test users, products, pushes, a game JSON and the overseas answers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/SdkRecords.hpp"

namespace Korvane {

struct SdkPreference {
  struct Product {
    std::string productId;
    std::string title;
    std::string price;
    template <class V>
    void Visit(V& v) {
      v("productId", productId);
      v("title", title);
      v("price", price);
    }
  };

  std::vector<Orvel::Model::User> TestUsers;
  std::vector<Product> Products;
  MPushReqItemsData Pushes;
  std::string GameJson;
  bool IsSeaApp = false;
  bool IsEURegion = false;
  std::string NetWorkCountryIso;

  template <class V>
  void Visit(V& v) {
    v("TestUsers", TestUsers);
    v("Products", Products);
    v("Pushes", Pushes);
    v("GameJson", GameJson);
    v("IsSeaApp", IsSeaApp);
    v("IsEURegion", IsEURegion);
    v("NetWorkCountryIso", NetWorkCountryIso);
  }

  // The asset's text; an empty or unreadable one is logged and gives a new asset's answers.
  static SdkPreference Parse(std::string_view text);
};

}  // namespace Korvane
