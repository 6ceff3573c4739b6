// The page's menu bar, driven as the window's is: a click on a menu, Alt and
// a menu's underlined letter, then an item's letter; F10 opens the first
// menu, Escape closes it; the commands' shortcuts work anywhere. run(name)
// carries out the command of the item with that id.
const corvalinMenus = (run, shortcuts) => {
  const menus = [...document.querySelectorAll('.menu')];
  function close() { menus.forEach((menu) => { menu.querySelector('[role=menu]').hidden = true; }); }
  function command(name) { close(); run(name); }
  function open(menu) {
    close();
    const list = menu.querySelector('[role=menu]');
    list.hidden = false;
    list.querySelector('[role^=menuitem]').focus();
  }
  document.querySelectorAll('[data-command]').forEach((item) => item.addEventListener('click', () => command(item.id)));
  menus.forEach((menu) => menu.querySelector('.bar').addEventListener('click', () => open(menu)));
  document.addEventListener('keydown', (event) => {
    const key = (event.ctrlKey ? 'Ctrl+' : '') + (event.shiftKey ? 'Shift+' : '') + (event.key.length === 1 ? event.key.toUpperCase() : event.key);
    if (shortcuts[key]) { event.preventDefault(); command(shortcuts[key]); return; }
    if (event.key === 'F10') { event.preventDefault(); open(menus[0]); return; }
    if (event.key === 'Escape') { close(); return; }
    const shown = menus.find((menu) => !menu.querySelector('[role=menu]').hidden);
    const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (event.altKey && letter) {
      const menu = menus.find((m) => m.dataset.key === letter);
      if (menu) { event.preventDefault(); open(menu); }
      return;
    }
    if (shown && letter && !event.ctrlKey) {
      const item = [...shown.querySelectorAll('[data-key]')].find((i) => i.dataset.key === letter);
      if (item) { event.preventDefault(); command(item.id); }
    }
  });
  return { close };
};
