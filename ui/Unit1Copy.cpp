// The Edit menu's copy commands of the main window, over what its document
// holds.
#include <stdexcept>
#include <string>

#include "core/byte_sink.hpp"
#include "core/no_settings.hpp"
#include "core/render_reproduce.hpp"
#include "platform/clipboard.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

void TForm1::Copy1Click(platform::TObject*) {
  m1->SelectAll();
  m1->CopyToClipboard();
}

void TForm1::CopyRightPane1Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::text, false);
}

void TForm1::CopyRtPaneasparam1Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::excel, true);
}

void TForm1::CopyRtPaneasparam2Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::param, true);
}

// The excel and param commands have always beeped once per entry while
// building their text and once when it is on the clipboard; the text command
// is silent. A clipboard that cannot be opened ends the command before the last beep.
void TForm1::CopyRightPane(corvalin::Format format, bool beep_per_entry) {
  lb1->SetFocus();
  if (beep_per_entry) {
    for (std::size_t i = 0; i < document_->Loaded().entry_count(); ++i) platform::MessageBeep(0);
  }
  corvalin::StringSink text;
  corvalin::render_settings(text, document_->Loaded(), format);
  platform::Clipboard().SetAsText(text.text);
  if (beep_per_entry) platform::MessageBeep(0);
}

void TForm1::CopyasEncoderOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::encoder);
}

void TForm1::CopyasffmpegOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::ffmpeg);
}

void TForm1::CopyasHandBrakeOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::handbrake);
}

// The line corvalin-cli --reproduce prints, without its line end: it is
// pasted after a program's name on a command line, where a line end would run
// the command before the user has added the input and output. Without
// settings to reproduce the clipboard stays as it was and the error box says
// what corvalin-cli says.
void TForm1::CopyReproduction(corvalin::ReproduceForm form) {
  if (!document_->Loaded().has_settings())
    throw std::runtime_error(corvalin::no_settings_message(document_->Loaded().source().place));
  const corvalin::Reproduction reproduction = corvalin::reproduce(document_->Loaded());
  const std::string line = corvalin::reproduction_line(reproduction, form);
  if (line.empty()) throw std::runtime_error(corvalin::reproduce_refusal(reproduction, form));
  platform::Clipboard().SetAsText(line);
}
