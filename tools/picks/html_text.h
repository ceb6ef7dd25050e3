#pragma once

#include <string>
#include <string_view>

namespace scorvane::picks {

// The text a browser shows of an HTML mail (UTF-8), in lines: what a participant saw when they
// pasted their picks into a rich-text mail. Tags go; a line break (<br>) and the start and end
// of a block (<p>, <div>, <tr>, <li>, ...) end a line; other runs of blanks and line ends are one
// blank, except inside <pre>; character references (&amp;, &nbsp;, &#233;, &#xE9;, the Latin-1
// names as &ntilde;) become their characters, a no-break space a blank; the contents of <head>,
// <style>, <script> and comments are not shown.
std::string TextOfHtml(std::string_view html);

}  // namespace scorvane::picks
