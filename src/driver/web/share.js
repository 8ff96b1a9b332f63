// Sharing the moment on the screen: its #t= link goes to the clipboard, and to the system's share sheet where
// the browser has one; a short notice says which.
'use strict';
window.showSharing = function (player) {
  const kNoticeMs = 2500;
  const notice = document.getElementById('notice');
  let noticeTimer = 0;

  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, kNoticeMs);
  }

  return function share() {
    if (!player.playing)
      return;
    const link = player.link();
    // The share sheet needs the key's or the click's own moment: it opens before the clipboard answers.
    if (navigator.share)
      navigator.share({title: document.title, url: link}).catch(() => {});
    const copying = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
    copying.then(() => tell('Link to this moment copied'), () => tell(link));
  };
};
