// The console reader: one real number in free format.
//   blanks, tabs and line ends ahead of it are skipped;
//   [sign] digits with an optional point (.5 and 5. too)
//   [exponent letter E, e, D or d, optional sign, at least one digit];
// the first character that cannot continue the number ends it, and the
// rest of the input is left unread. The value is converted to double with
// correct rounding and then rounded to float.
#pragma once

#include <cstdio>
#include <string>

enum class ReadStatus {
  value,          //!< a number was read
  end_of_file,    //!< input ended before any number
  invalid_number, //!< no number where one was expected
  exponent_field, //!< exponent letter or sign without a digit
  no_value,       //!< a comma or slash before any number
  read_error,     //!< the input could not be read
};

struct Answer {
  ReadStatus status = ReadStatus::value;
  float value = 0.0f;
  int error = 0; //!< errno of a read error
};

Answer read_answer(std::FILE* in);

// The message line for a failed answer, without the line end.
std::string failure_message(const Answer& answer);
