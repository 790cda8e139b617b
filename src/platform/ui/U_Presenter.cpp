/*
 * Holds the one presenter the program asks through: created as the widget presenter on first use,
 * swapped by InstallPresenter().
 */
#include "platform/ui/U_Presenter.h"

#include "platform/ui/U_WidgetPresenter.h"

namespace brevanto {
namespace {
std::unique_ptr<TPresenter>& Installed() {
  static std::unique_ptr<TPresenter> presenter;
  return presenter;
}
}  // namespace

TPresenter::~TPresenter() = default;

rColorDialogAnswer TPresenter::ShowColorDialog(const rColorDialogRequest&) {
  return {};
}

namespace {
quint64 requests = 0;
}  // namespace

quint64 PresenterRequests() {
  return requests;
}

TPresenter& Presenter() {
  ++requests;
  auto& installed = Installed();
  if (!installed)
    installed = std::make_unique<TWidgetPresenter>();
  return *installed;
}

std::unique_ptr<TPresenter> InstallPresenter(std::unique_ptr<TPresenter> presenter) {
  // Null when nothing was installed or asked for yet; handing that null back later simply puts a
  // widget presenter in place.
  auto previous = std::move(Installed());
  Installed() = presenter ? std::move(presenter) : std::make_unique<TWidgetPresenter>();
  return previous;
}

}  // namespace brevanto
