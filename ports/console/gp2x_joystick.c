/*
    SDL 1.2 joystick driver for the GP2X handheld: its controls as joystick 0.

    The build copies this file over src/joystick/linux/SDL_sysjoystick.c, so
    configure and the Makefile are unchanged.  It replaces the Linux joystick
    driver entirely: the console has no /dev/input or /dev/js devices, only the
    GPIO device, which reads as one 32-bit word with a bit set per control held
    down (the device driver has already inverted the active-low pins).

    The word and the button numbering follow what programs written for the
    console document; the numbering is the one SDL programs for it expect.
    The bit numbers could not be checked against a real console here: the
    driver is tested against a stand-in /dev/GPIO (a FIFO or a file).

    Only open, read and close are used, all of which a 2.4 kernel has.
*/
#include "SDL_config.h"

#ifdef SDL_JOYSTICK_LINUX

#include <fcntl.h>
#include <unistd.h>

#include "SDL_error.h"
#include "SDL_events.h"
#include "SDL_joystick.h"
#include "../SDL_sysjoystick.h"
#include "../SDL_joystick_c.h"

#define GPIO_DEVICE "/dev/GPIO"

/* Bit of the device word behind each SDL button: the stick's eight
   directions (up, up-left, left, down-left, down, down-right, right,
   up-right), START, SELECT, L, R, A, B, X, Y, volume up, volume down.
   Bit 27 (the stick pressed in, first model only) is not reported. */
static const unsigned char button_bit[] = {
	0, 1, 2, 3, 4, 5, 6, 7,
	8, 9, 10, 11, 12, 13, 14, 15,
	23, 22
};

#define NUM_BUTTONS ((int)(sizeof(button_bit) / sizeof(button_bit[0])))

/* Opened by SDL_SYS_JoystickInit, closed by SDL_SYS_JoystickQuit */
static int gpio_fd = -1;

struct joystick_hwdata {
	Uint32 held;	/* the word of the last update: SDL's button states */
};

/* A console without the device (or a desktop) has no joystick: not an error */
int SDL_SYS_JoystickInit(void)
{
	if ( gpio_fd < 0 ) {
		gpio_fd = open(GPIO_DEVICE, O_RDWR | O_NDELAY);
	}
	return (gpio_fd >= 0) ? 1 : 0;
}

const char *SDL_SYS_JoystickName(int index)
{
	return (index == 0) ? "GP2X" : NULL;
}

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick)
{
	if ( (gpio_fd < 0) || (joystick->index != 0) ) {
		SDL_SetError("No such joystick");
		return -1;
	}
	joystick->hwdata = (struct joystick_hwdata *)
		SDL_malloc(sizeof(*joystick->hwdata));
	if ( joystick->hwdata == NULL ) {
		SDL_OutOfMemory();
		return -1;
	}
	/* SDL starts every button released; so does the remembered word */
	joystick->hwdata->held = 0;
	joystick->naxes = 0;
	joystick->nhats = 0;
	joystick->nballs = 0;
	joystick->nbuttons = NUM_BUTTONS;
	return 0;
}

/* One read per update: the device answers every read with the current
   word, so reading until it runs dry would never end.  A read that does
   not give a whole word (nothing in a FIFO yet, the end of a file, an
   interrupted call) leaves every button as it was. */
void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick)
{
	Uint32 word, changed;
	int i;

	if ( read(gpio_fd, &word, sizeof(word)) != (ssize_t)sizeof(word) ) {
		return;
	}
	changed = word ^ joystick->hwdata->held;
	joystick->hwdata->held = word;
	for ( i = 0; i < NUM_BUTTONS; ++i ) {
		Uint32 mask = (Uint32)1 << button_bit[i];
		if ( changed & mask ) {
			SDL_PrivateJoystickButton(joystick, (Uint8)i,
				(Uint8)((word & mask) ? SDL_PRESSED : SDL_RELEASED));
		}
	}
}

void SDL_SYS_JoystickClose(SDL_Joystick *joystick)
{
	if ( joystick->hwdata ) {
		SDL_free(joystick->hwdata);
		joystick->hwdata = NULL;
	}
}

void SDL_SYS_JoystickQuit(void)
{
	if ( gpio_fd >= 0 ) {
		close(gpio_fd);
		gpio_fd = -1;
	}
}

#endif /* SDL_JOYSTICK_LINUX */
