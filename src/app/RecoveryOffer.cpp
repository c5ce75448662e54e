/*
 * Looks for a leftover picture from an earlier run on the background queue, loads it there, and
 * hands both back as a Found to the second closure. Nothing is shown when the home screen is gone,
 * nothing was left, or another screen covers the home screen; the file then stays for a later
 * start. A picture that fails to load is set aside and reported. A readable one is offered, with
 * "Restore" opening it and adopting the file only once the editor has taken it, and "Discard"
 * removing it.
 */
#include "app/RecoveryOffer.h"

#include <optional>

#include "editor/EditorRecovery.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "sources/HomeViewController.h"

namespace lv {

namespace {

// picture is set only when leftover is.
struct Found {
  std::optional<EditorRecovery::Leftover> leftover;
  std::optional<Result<Image>> picture;
};

void ask(HomeViewController& home, ViewController& over, const EditorRecovery::Leftover& leftover,
         const Image& picture) {
  // Without a recorded original path the message names no file.
  const std::string message =
      leftover.original.empty()
          ? std::string(_("Lorvane ended before the edits of a picture were saved."))
          : substitute(_("Lorvane ended before the edits of %s were saved."), leftover.original.filename().string());
  auto alert = AlertController::create(_(RecoveryOffer::kTitle), message);
  alert->addAction({_(RecoveryOffer::kDiscard), AlertActionStyle::Destructive,
                    [leftover](const AlertAction&) { EditorRecovery::discard(leftover); }});
  // Held weakly, so the alert's action does not keep the home screen alive.
  std::weak_ptr<ViewController> weak = home.weak_from_this();
  alert->addAction(
      {_(RecoveryOffer::kRestore), AlertActionStyle::Default, [weak, leftover, picture](const AlertAction&) {
         auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
         // Covered meanwhile: the file stays and the next start asks again.
         if (!self || !self->openRecoveredPicture(picture, leftover.original)) return;
         // Adopted only after the editor opened the picture; if it did not, the file stays.
         logIfFailed(EditorRecovery::adopt(leftover), "keeping the restored picture");
       }});
  (void)over.presentViewController(alert, true);
}

void tellDamaged(ViewController& over, const EditorRecovery::Leftover& leftover, const std::string& reason) {
  // Set aside first, so the log and the alert name the file's new place, and the next start no
  // longer finds it.
  const std::filesystem::path aside = EditorRecovery::setAside(leftover);
  logError("the picture kept from an earlier run cannot be read; set aside as " + aside.string(), Error{reason});
  auto alert = AlertController::create(
      _(HomeViewController::kSorryTitle),
      substitute(_("The picture kept from the last session could not be read. It was set aside as %s."),
                 aside.string()));
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  (void)over.presentViewController(alert, true);
}

}  // namespace

void RecoveryOffer::offerAtLaunch(const std::shared_ptr<HomeViewController>& home) {
  std::weak_ptr<ViewController> weak = home;
  BackgroundQueue::global().async(
      [] {
        Found found;
        found.leftover = EditorRecovery::findLeftover();
        if (found.leftover) found.picture = EditorRecovery::load(*found.leftover);
        return found;
      },
      [weak](Found found) {
        auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
        if (!self || !found.leftover || !found.picture) return;
        // Only over the home screen: the file stays for a later start otherwise.
        ViewController* top = Application::shared().topViewController();
        // The top must be the home screen's own navigation controller; a presented editor or alert
        // means nothing is asked.
        if (!top || top != self->navigationController()) return;
        if (!*found.picture)
          tellDamaged(*top, *found.leftover, found.picture->reason());
        else
          ask(*self, *top, *found.leftover, **found.picture);
      });
}

}  // namespace lv
