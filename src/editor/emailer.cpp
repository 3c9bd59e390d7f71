/*
 * Mails the level being edited as a form post and tells the editor how it went.
 * SendServerRequestForEmail starts the Post routine unless one is still running. Post checks the
 * settings, the HTTP service and the sender's address, sends what BuildForm gathers, and waits for
 * the request to finish. BuildForm takes only the mailbox as an argument, so the address, the
 * notes and the slot's level text must be in the plain store before the post starts.
 */
#include "editor/emailer.h"

#include "editor/level_editor.h"
#include "platform/core/log.h"
#include "platform/store/store_module.h"
#include "platform/system/system_services.h"

namespace fk {

void Emailer::Describe(eng::ClassBuilder<Emailer>& c) {
  c.Field("editorScript", &Emailer::editorScript).Method("SendServerRequestForEmail", &Emailer::SendServerRequestForEmail);
}

std::string Emailer::CappedNotes(std::string notes) {
  if (notes.size() <= kMaxNotesLength) return notes;
  // The early return guarantees that notes[2000] exists. If byte 2000 is the second byte of a
  // two-byte character, cut steps back to 1999, and resize then drops that character's first byte
  // as well.
  size_t cut = kMaxNotesLength;
  while (cut > 0 && (static_cast<unsigned char>(notes[cut]) & 0xc0) == 0x80) --cut;  // whole characters only
  notes.resize(cut);
  return notes;
}

eng::FormFields Emailer::BuildForm(const std::string& mailbox) {
  const eng::PlainStore& store = eng::Prefs::Plain();
  const std::string email = store.GetString("userEmail", "");
  const std::string slot = "slot" + std::to_string(store.GetInt("currentlyEditedLevel", 0));
  return {{"name", "It's me!"},
          {"fromEmail", email},
          {"toEmail", mailbox},
          {"message", "***Sender: " + email + "***Notes: " + CappedNotes(store.GetString("userNotes", "")) +
                          "***Level data: " + store.GetString(slot, "")}};
}

std::string Emailer::ReplyLogLine(std::string_view reply) {
  // The server's text: escaped and cut, so it can neither drive the terminal nor pose as log
  // lines of its own.
  return "WWW Success!: " + eng::Log::Escape(reply);
}

void Emailer::SendServerRequestForEmail() {
  if (Posting()) {
    eng::Log::Warning("Level editor: a level mail is still being sent; this one is refused");
    return;
  }
  // The handle is what Posting looks at, so storing it is what makes a second call be refused.
  post_ = StartRoutine(Post());
}

eng::Routine Emailer::Post() {
  const eng::Settings& settings = eng::SystemServices::Current().GetSettings();
  LevelEditor* editor = editorScript.Get();
  auto fail = [this](const std::string& error) {
    eng::Log::Warning("WWW Error: " + eng::Log::Escape(error));
    // The editor is looked up again at each report, because it may be gone once the routine has
    // waited for the reply.
    if (LevelEditor* e = editorScript.Get()) e->ExportFailed(eng::Log::Escape(error));
  };
  eng::HttpClient* http = eng::Engine::Current().GetService<eng::HttpClient>();
  if (settings.WebHost().empty() || settings.LevelMailbox().empty()) {
    fail("the level mail is not configured (web_host and level_mailbox)");
    co_return;
  }
  if (!http) {
    fail("no HTTP client");
    co_return;
  }
  (void)editor;
  if (!eng::IsMailAddress(eng::Prefs::Plain().GetString("userEmail", ""))) {
    fail("the sender's address is not a mail address");
    co_return;
  }
  eng::HttpRequest request = http->PostForm(settings.WebHost() + kEndpointPath, BuildForm(settings.LevelMailbox()));
  eng::Log::Info("Email sent!");
  // The condition looks at the frame's own request: a copy captured into the awaited
  // temporary was freed under the routine by GCC 12, which then read the freed request.
  const eng::HttpRequest* pending = &request;
  co_await eng::WaitUntil{[pending] { return pending->IsDone(); }};
  if (!request.Succeeded()) {
    fail(request.Error());
    co_return;
  }
  eng::Log::Info(ReplyLogLine(request.Body()));
  if (LevelEditor* e = editorScript.Get()) e->ExportSucceeded();
}

}  // namespace fk
