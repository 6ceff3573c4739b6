// The application object on Qt. Private to the backend.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.hpp"

namespace platform {

struct TApplication::Impl {
  std::unique_ptr<QApplication> owned_app;  // empty when the caller made its own
  std::string title;
  std::vector<std::string> arguments;  // argv after the program name and Qt's options
  TForm* main_form = nullptr;
  // The form that last had the focus, kept while another program has it, as
  // the VCL's Screen.ActiveForm: the activation event fires only when the
  // focus comes to a form from elsewhere in the program.
  TForm* active_form = nullptr;
};

}  // namespace platform
