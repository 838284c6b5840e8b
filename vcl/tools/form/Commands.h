#pragma once

// The subcommands of vcl-form. Each returns the command's exit status.

#include <string>
#include <vector>

namespace vcl::form {

int Check(const std::vector<std::string>& files);
int Preview(const std::string& file);
int Design(const std::string& file);
int Render(const std::string& file, const std::string& out, double scale);

}  // namespace vcl::form
