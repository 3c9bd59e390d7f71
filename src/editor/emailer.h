#pragma once
// The level mail: posts the save slot being edited, with the sender's address and notes, as a
// URL-encoded form to the level mail endpoint on the game's web host, and reports the outcome to
// the editor. The host and the mailbox come from the settings, never from code.

#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"

namespace fk {

class LevelEditor;

class Emailer : public eng::Component {
  FK_COMPONENT(Emailer)

 public:
  static constexpr const char* kEndpointPath = "/leveleditor/emailer.php";
  // Notes longer than this are cut (at a whole character) before they are stored or sent.
  static constexpr size_t kMaxNotesLength = 2000;

  eng::Ref<LevelEditor> editorScript;

  // Starts the post; the outcome reaches LevelEditor::ExportSucceeded or ExportFailed. A call
  // while a post is running is refused, so one press never mails a level twice.
  void SendServerRequestForEmail();
  bool Posting() const { return post_.IsRunning(); }

  // The form as posted, in order: "name", "fromEmail", "toEmail", "message".
  static eng::FormFields BuildForm(const std::string& mailbox);
  static std::string CappedNotes(std::string notes);
  // The log line of a successful post: the server's reply, escaped and capped.
  static std::string ReplyLogLine(std::string_view reply);

 private:
  eng::Routine Post();
  eng::RoutineHandle post_;
};

}  // namespace fk
