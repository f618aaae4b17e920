# The faces the game sets its text in, from Debian's packages (scripts/bootstrap installs
# them): League Spartan for titles, numbers and buttons, Lato for reading, both under the
# SIL Open Font License 1.1. They ship in the data's fonts/ folder of an installed game and of
# the web build's package; a game run from its source tree finds them where Debian put them.
# Without them the text falls back to DejaVu Sans.
set(GOLDRIFT_FONTS /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf
                   /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
                   /usr/share/fonts/truetype/lato/Lato-Regular.ttf
                   /usr/share/fonts/truetype/lato/Lato-Bold.ttf)
foreach(font ${GOLDRIFT_FONTS})
  if(NOT EXISTS ${font})
    message(WARNING "${font} is missing (scripts/bootstrap installs it): text falls back to DejaVu Sans")
    list(REMOVE_ITEM GOLDRIFT_FONTS ${font})
  endif()
endforeach()
