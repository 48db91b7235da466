// ShellRoot's side of the connectivity monitor: what the shell does when the
// network goes down or comes back. Down, the downloads of the level-select
// grid refuse to start and say so; back, an interstitial is asked for, the
// bulk popup's note goes and a waiting grid download starts again.

#include "shell/shell_root.h"

namespace pelverine::shell {

void ShellRoot::onConnection(bool available) {
  host::downloads::DownloadQueue* queue = services_.levels.queue;
  const bool queued = queue != nullptr && !queue->levels().empty();
  if (available) {
    // Repeated good news changes nothing.
    if (!isNetworkFailed) return;
    if (ads_->interstitialMissing()) ads_->LoadInterstitial();
    isNetworkFailed = false;
    if (queue != nullptr) queue->setNetworkFailed(false);
    if (screen() == kTitleLabel) select_->showNetworkNote();
    // The queue's first level starts again from the beginning, unless a
    // download of it already runs.
    if (screen() == kSelectLabel && queued) queue->resume();
    return;
  }
  isNetworkFailed = true;
  if (queue != nullptr) queue->setNetworkFailed(true);
  if (screen() == kTitleLabel) select_->showNetworkNote();
  if (screen() == kSelectLabel && queued) select_->nointernet_popup_show();
}

}  // namespace pelverine::shell
