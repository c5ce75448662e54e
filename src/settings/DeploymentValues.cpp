#include "settings/DeploymentValues.h"

#include <system_error>

#include "platform/graphics/Resources.h"
#include "platform/graphics/Translations.h"
#include "platform/services/WebView.h"

namespace lv::DeploymentValues {

std::string helpPageAddress() {
  std::filesystem::path page = Resources::path(kHelpPage);
  // The page in the language the app speaks, where there is one beside it
  // (help/index.de.html).
  if (const std::string language = Translations::language(); !language.empty() && !page.empty()) {
    std::filesystem::path translated = page;
    translated.replace_extension(language + page.extension().string());
    std::error_code ec;
    if (std::filesystem::is_regular_file(translated, ec)) page = translated;
  }
  return WebView::fileUrl(page);
}

}  // namespace lv::DeploymentValues
